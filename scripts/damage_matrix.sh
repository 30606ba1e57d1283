#!/usr/bin/env bash
# The damaged-data matrix is scripts/damage_matrix.py (its header gives what passes); this name
# only hands over to it, for the callers that still run the matrix through it.
exec python3 "$(dirname "${BASH_SOURCE[0]}")/damage_matrix.py" "$@"

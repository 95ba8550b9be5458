"""Claim tables of docs/python.md by topic: each module's ROWS are rows of the claims table of
test_reference_claims.py (claim, call, expected)."""

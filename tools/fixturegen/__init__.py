"""Synthetic game data for the tests: a ROM image, its values, text tables and an annotated assembly prototype.

Written on its own, sharing nothing with the program, so that it can serve as the oracle the tests compare against.
"""

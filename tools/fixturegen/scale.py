"""Grows the prototype for benchmarks: more annotated banks with many mapped places."""


def extend(proto, factor):
    if factor:
        raise NotImplementedError("scale is not built yet")

"""Deep copies of the plain data the route modules keep and answer with.

    datacopy.deepcopy(value)

gives what copy.deepcopy(value) gives for data made of dicts, lists,
tuples, sets, strings, numbers, booleans and None (the state, templates and
call records of the route modules, all read from JSON or written as
literals), through one marshal round trip in C instead of a Python call per
object: a copy costs a fourth of the time. Objects shared within the value
stay shared in the copy, as with copy.deepcopy. Anything else (instances,
subclasses of those types) goes to copy.deepcopy as it stands. Not for
bytearray or other buffer objects, which marshal writes as bytes.
"""

import copy
import marshal

# Values copy.deepcopy hands back as they are.
_ATOMS = frozenset((type(None), bool, int, float, str, bytes))


def deepcopy(value):
    if type(value) in _ATOMS:
        return value
    try:
        return marshal.loads(marshal.dumps(value))
    except ValueError:
        return copy.deepcopy(value)

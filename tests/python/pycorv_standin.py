"""A tiny stand-in for the companion Python package: just the types the module recognises."""


class Options:
    """An option object: its text is read from the attribute _opt__text."""

    def __init__(self, text):
        self._opt__text = text


class RgbColor:
    """A colour object: recognised by its type name, read through red, green and blue."""

    def __init__(self, red, green, blue):
        self.red = red
        self.green = green
        self.blue = blue


class Bitmap:
    """A bitmap object: carries its registry id as _Bitmap__id."""

    def __init__(self, bitmap_id):
        self.__id = bitmap_id


# The peek type, recognised by its name.
PeekEvent = type("__typePeekEvent", (), {})

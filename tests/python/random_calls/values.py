"""Values for the random calls, each made as the Python source that builds it (the replay script holds
them literally). Most are what a program would pass, the rest what a careless or hostile one would:
numbers at every end, odd strings, numpy arrays of odd shapes, dtypes and strides, objects whose
conversions raise or call back into the module."""

EDGE_NUMBERS = ["nan", "inf", "-inf", "-0.0", "2**31 - 1", "-2**31", "2**31", "2**32 + 1", "2**63",
                "-2**63", "2**64", "2**70", "-2**70", "1e308", "-1e308", "5e-324", "0.5", "-1", "0",
                "np.int64(7)", "np.uint64(2**64 - 1)", "np.int8(-128)", "np.float32(nan)",
                "np.float16(inf)", "np.float64(-0.0)", "np.bool_(True)", "True", "False", "IntSub(5)",
                "FloatSub(nan)", "4194305.0", "1.1e12", "-4194305", "2**40"]
SIZE_EDGES = ["2**31 - 1", "2**31", "-2**31", "32767", "32768", "2**28", "inf", "1e10", "-1", "0", "nan"]
NOT_NUMBERS = ["None", "'7'", "''", "[]", "(1, 2)", "{}", "complex(1, 2)", "np.str_('3')", "b'1'",
               "object()", "Bad()", "Liar()", "np.array([1, 2])", "np.zeros(())", "Opt('x')",
               "RgbColor(1, 2, 3)", "Peek()", "Bitmap(1)", "np.complex64(1)"]
TEXTS = ["''", "'hello'", "'x' * 5000", "'\\ud800'", "'a\\0b'", "'{red}markup{'", "'{{}}}{'",
         "'é漢字🎉'", "'\\n' * 40", "'%s%n%x'", "'{255,0,0}{28}{bold}big{}'", "'{x=99999}{bg=blue}'",
         "'-lead'", "'{+5}tucked'", "'--'", "StrSub('sub')", "'\\t\\r\\x7f'", "'a' * 70000",
         "'{' * 300", "'label\\nwith\\nlines'", "'Title=\"x\",checkbox'"]
COLOUR_TEXTS = ["'red'", "'tomato'", "'SkyBlue'", "'ZalColor:Purple'", "'CorvColor:Green'", "'red,blue'",
                "'{255,128,0}(128)*0.5'", "'255,128,0'", "'red(128)'", "'red*0.5'", "'nosuchcolour'",
                "'{1,2}'", "'{999999999999,-5,nan}'", "'red,nosuch'", "'(,)*'", "'{255,0,0},{0,0,255}'"]
FONTS = ["'Arial,20'", "'Times New Roman,12,bold'", "30", "'Arial,-5'", "'Arial,2147483647'", "'Arial,nan'",
         "',,,'", "'NoSuchFace,15'", "'Arial,0'", "1e10"]
CAPS = ["'arrow'", "'flat,arrow'", "'roundanchor'", "'diamond,square'", "'nosuch'", "'arrow,arrow,arrow'",
        "'default'", "''"]
STYLES = ["'circle;color=orange,gold;pencolor=white;pensize=2'", "'hide'", "'square;color=,,,'",
          "'rectangle;pensize=99999999999'", "';;;'", "'circle;color=red,green,blue,black'", "''"]
MENUS = ["'File[Open,Save,Recent[One=300,Two]],Exit=200,Quit'", "'&File[&New,Open]'", "'Exit='",
         "'a[b[c[d[e]]]]'", "'[[[]]]'", "'x=0'", "'A=2147483647,B'", "'A=-5,B=99999999999'", "''", "','"]
ITEMS = ["'file:open'", "'&file:&new'", "'file:recent:two'", "5000", "300", "200", "'nosuch'", "''", "0",
         "-1", "2**40"]
MODES = ["'off'", "'on'", "'timer'", "'immediate'", "'ON'", "'nosuch'", "''"]
LEVELS = ["'off'", "'info'", "'warning'", "'error'", "'fatal'", "'nosuch'"]
JUSTS = ["'center'", "'topleft'", "'bottomright'", "'leftcenter'", "'left bottom'", "'Right-Middle'",
         "'nosuch'"]
DTYPES = ["np.uint8", "np.int8", "bool", "np.int32", "np.uint32", "np.int64", "np.float32", "np.float64",
          "np.float16", "np.uint16", "np.int16", "np.uint64", "np.complex128", "object"]


class Values:
    """Source texts of values, drawn from one random.Random."""

    def __init__(self, rng):
        self.rng = rng

    def pick(self, options):
        return self.rng.choice(options)

    def chance(self, p):
        return self.rng.random() < p

    def number(self, low=-50, high=450):
        roll = self.rng.random()
        if roll < 0.55:
            value = self.rng.randint(low, high)
            return str(value) if self.chance(0.7) else f"{value + self.rng.random():.3f}"
        if roll < 0.85:
            return self.pick(EDGE_NUMBERS)
        return self.pick(NOT_NUMBERS + [f"Hook(lambda: {self.hook_call()})"])

    def size(self):
        return self.number(1, 300)

    def index(self):
        return self.number(-2, 12)

    def flag(self):
        return self.pick(["True", "False", "True", "False", "1", "0", "None", "np.bool_(True)", "'yes'",
                          "Bad()", "2**70"])

    def text(self):
        if self.chance(0.55):
            return self.pick(["'a'", "'hello'", "'Title'", "'x y z'", "'12'", "'3.5'", "'apple\\npear[1]\\nplum'"])
        if self.chance(0.85):
            return self.pick(TEXTS)
        return self.pick(NOT_NUMBERS + ["5", "nan"])

    def colour(self):
        roll = self.rng.random()
        if roll < 0.4:
            return self.pick(COLOUR_TEXTS)
        if roll < 0.6:
            parts = [self.number(0, 255) for _ in range(self.pick([3, 3, 4, 2, 5]))]
            shape = self.pick(["({})", "[{}]", "np.array([{}])"])
            return shape.format(", ".join(parts) + ("," if len(parts) == 1 else ""))
        if roll < 0.75:
            return self.array(small=True)
        if roll < 0.85:
            return f"RgbColor({self.number(0, 255)}, {self.number(0, 255)}, {self.number(0, 255)})"
        return self.pick(NOT_NUMBERS + ["-1", "0xFFFFFF", "2**40"])

    def point(self):
        x, y = self.number(), self.number()
        form = self.pick(["({}, {})", "[{}, {}]", "np.array([{}, {}])", "({}, {}, 5)", "({},)", "[{}, {}]"])
        if form == "({},)":
            return form.format(x)
        if self.chance(0.1):
            return self.pick(["None", "''", "'ab'", "np.zeros(0)", "Liar()", "Bad()", "np.array([[1, 2]])",
                              "(nan, inf)", "{}"])
        return form.format(x, y)

    def pair(self):
        if self.chance(0.15):
            return self.pick(["None", "5", "'10,20'", "(1,)", "(1, 2, 3)", "Bad()", "[nan, nan]", "np.array([3, 4])"])
        if self.chance(0.2):  # a size or place at an end of the range beside an ordinary one
            edge = self.pick(SIZE_EDGES)
            other = str(self.rng.randint(1, 300))
            return f"({edge}, {other})" if self.chance(0.5) else f"({other}, {edge})"
        return f"({self.number()}, {self.number()})"

    def rect(self):
        if self.chance(0.2):
            return self.number()
        return "(" + ", ".join(self.number() for _ in range(self.pick([4, 4, 5, 3]))) + ")"

    def points(self):
        count = self.pick([0, 1, 2, 3, 4, 5, 7, 10, 10001])
        roll = self.rng.random()
        if roll < 0.4:
            items = ", ".join(self.point() for _ in range(min(count, 12)))
            return f"[{items}]"
        if roll < 0.8:
            return f"np.array({self.rng.choice(['np.random.default_rng(1).uniform(-50, 450, ({n}, 2))', 'np.arange({n} * 2).reshape({n}, 2)']).format(n=count)}, {self.pick(DTYPES[:9])})"
        return self.array()

    def array(self, small=False):
        """A numpy array of an odd shape, dtype or layout."""
        dtype = self.pick(DTYPES)
        shapes = ["(3,)", "(4,)", "(0,)", "()", "(3, 0, 0)", "(1, 3)", "(3, 1)", "(2, 2, 3)", "(0, 0, 3)"]
        if not small:
            shapes += ["(5, 7, 3)", "(40, 60, 3)", "(40, 60)", "(3, 20, 30)", "(20, 30, 4)", "(1, 1, 3)",
                       "(2, 3, 4, 3)", "(1, 70000, 3)", "(7, 5, 3)"]
        shape = self.pick(shapes)
        base = f"np.ones({shape}, {dtype})" if self.chance(0.5) else \
            f"(np.arange(int(np.prod({shape}))) % 256).reshape({shape}).astype({dtype})"
        view = self.pick(["", "", "", "[::-1]", "[:, ::2]", "[..., ::-1]", ".T", "[1:]",
                          "[::2]", "[None]"])
        if view and shape in ("()", "(0,)", "(3,)", "(4,)") and view not in ("[::-1]", "[None]", ".T"):
            view = ""
        result = base + view
        if self.chance(0.1):
            result = f"np.asfortranarray({result})"
        if self.chance(0.05):
            result = f"np.broadcast_to(np.ones(3, np.uint8), (30, 40, 3))"
        return result

    def picture(self, bitmaps=()):
        roll = self.rng.random()
        if roll < 0.35:
            h, w = self.rng.randint(1, 80), self.rng.randint(1, 120)
            dtype = self.pick(["np.uint8", "np.uint8", "np.float64", "np.int64", "np.float32", "np.int32"])
            shape = self.pick([f"({h}, {w}, 3)", f"({h}, {w})", f"(3, {h}, {w})"])
            return f"np.full({shape}, {self.rng.randint(0, 255)}, {dtype})"
        if roll < 0.5 and bitmaps:
            return f"Bitmap({self.pick(bitmaps)})"
        if roll < 0.85:
            return self.array()
        return self.pick(NOT_NUMBERS + ["Bitmap(10**6)", "Bitmap(None)", "Bitmap(-1)", "F['png']"])

    def path(self):
        return self.pick(["F['png']", "F['bmp']", "F['huge.png']", "F['short.bmp']", "F['fake.jpg']",
                          "F['empty.png']", "F['text.png']", "F['folder']", "F['missing']", "''",
                          "'a\\0b.png'", "F['defaults.ini']", "'\\ud800.png'", "'x' * 5000", "b'/tmp'",
                          "None", "5"])

    def options(self):
        if self.chance(0.3):
            return "None"
        words = self.pick(["'Title=\"x\"'", "'LocX=10,LocY=20'", "'SizeX=2147483648,SizeY=-1'",
                           "'Interactive'", "'Font=\"Arial,30\"'", "'Normalized'", "'NoError'",
                           "'CorvIcon'", "'Popup,Peek'", "'TitleCell=\"pick\",Width=99999'", "'checkbox,Checked'",
                           "'radiobutton,Group=g'", "'Style=Panel3'", "'Vert'", "'ArrowBox,floatsonly'",
                           "'MinValue=nan,MaxValue=-inf'", "'NoPadding'", "'x=\"unclosed'", "''",
                           "'=,=,=='", "'a' * 3000"])
        return f"Opt({words})" if self.chance(0.7) else self.pick([words, "Opt(5)", "Opt(None)", "Opt(Bad())"])

    def peek(self):
        return self.pick(["True", "False", "Peek()", "None", "1", "'peek'", "Bad()"])

    def anything(self):
        return self.pick([self.number(), self.text(), self.colour(), self.point(), self.options(),
                          self.array(small=True), self.peek()])

    def hook_call(self):
        """A module call made from inside a conversion (a Hook's __index__, __float__...)."""
        return self.pick(["C.ImgViewCloseAll(0)", "C.WindowCls(1, 'red')", "C.NewWindow('hooked', width=50, height=50)",
                          "C.RemoveEventCallback()", "C.ClosePleaseWait()", "C.DevTextWidget('hook')",
                          "C.SetDebug(0)", "C.ImgViewR(np.zeros((4, 4, 3), np.uint8))"])

"""Builds a random-call sequence from a seed: a list of units of Python source (a statement, or a
function definition for a callback or a second thread), which together with the run-time in
prelude.py make the replay script.

The generator follows what it made: a pool of script variables for each kind of id (windows,
controls, views, bitmaps...), each marked live or closed, so later calls reuse real ids, live and
after they were closed. The calls that wait get a helper that ends their wait (wait() in the
prelude); inside callbacks they run only on the GUI thread, where they return at once."""

import os
import random

from .signatures import ALL_KEYWORDS, CLOSERS, CREATED_KIND, CREATORS, KEYWORDS, KINDS, TABLE
from .values import ITEMS, LEVELS, MENUS, MODES, STYLES, CAPS, FONTS, JUSTS, Values

PRELUDE = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "prelude.py")).read()

WAKES = {"events": "wake_events", "close_any": "wake_close_any", "all_closed": "wake_all_closed",
         "views": "wake_views_closed"}
# What ends a wait on the id given as its first argument.
WAKES_ON_FIRST = {"destroy": "lambda: destroy({})", "view": "lambda: C.ImgViewCloseWindow({})",
                  "before_after": "lambda: C.ImgBeforeAfterCloseWindow({})"}
# What callbacks and threads mostly do besides: open and close things while the program uses them.
OPEN_AND_CLOSE = ["ImgViewCloseAll", "ImgViewCloseWindow", "ImgBeforeAfterCloseWindow", "ClosePleaseWait",
                  "RemoveEventCallback", "ImgView", "ImgViewR", "DevTextWidget", "PleaseWaitWindow", "NewWindow",
                  "ColorSelector_Hide", "WindowTextWidget", "DevButton"]
BAD_IDS = ["0", "-1", "2**70", "'1'", "None", "np.int64(1)", "10**6", "1.5", "True", "Bad()", "2**32 + 1"]
MADE_UP_KEYWORDS = ["nosuch", "x" * 300, "Width", "_at_", "ü", "__class__", "pen_size", "ATX"]
ODD_RETURNS = ["None", "0", "-1", "2**70", "nan", "'str'", "[]", "object()", "Bad()", "True", "(1, 2)",
               "Hook(lambda: C.ImgViewCloseAll(0))"]


class Unit:
    """One statement, or a function definition whose body lines can be dropped one by one."""

    def __init__(self, text, body=None):
        self.text = text
        self.body = body

    def render(self):
        if self.body is None:
            return self.text
        lines = [self.text] + ["    " + line for line in self.body]
        return "\n".join(lines if self.body else lines + ["    pass"])


class Sequence:
    def __init__(self, seed, units):
        self.seed = seed
        self.units = units

    def script(self, units=None):
        body = "\n".join(unit.render() for unit in (self.units if units is None else units))
        return f"{PRELUDE}\n# seed {self.seed}\n{body}\n"


class Generator:
    def __init__(self, seed, functions, length=None, guard_callbacks=None):
        self.seed = seed
        self.rng = random.Random(seed)
        self.values = Values(self.rng)
        self.functions = sorted(functions)
        self.length = length or self.rng.randint(200, 500)
        self.pools = {kind: [] for kind in KINDS}  # kind -> [[name, live]]
        self.units = []
        self.count = 0
        self.names = 0
        self.threads = 0
        self.creating = set()
        # None: a callback is guarded against being entered again half of the time; True: always.
        self.guard_callbacks = guard_callbacks

    # ---- names and pools

    def new_name(self, prefix):
        self.names += 1
        return f"{prefix}{self.names}"

    def step(self):
        self.count += 1
        return self.count

    def id_of(self, kind):
        pool = self.pools.get(kind, [])
        if not pool and kind not in self.creating and self.values.chance(0.7):
            self.create(kind)  # a call on a kind of thing not made yet mostly gets one
        roll = self.rng.random()
        if pool and roll < 0.8:
            live = [name for name, alive in pool if alive]
            closed = [name for name, alive in pool if not alive]
            if live and (not closed or self.values.chance(0.75)):
                return self.rng.choice(live)
            return self.rng.choice(closed or live)
        others = [name for pool in self.pools.values() for name, _ in pool]
        if others and roll < 0.9:
            return self.rng.choice(others)
        return self.rng.choice(BAD_IDS)

    def mark_closed(self, kind, name=None):
        for entry in self.pools[kind]:
            if name is None or entry[0] == name:
                entry[1] = False

    # ---- values by kind

    def value(self, kind, in_body=False):
        v = self.values
        if kind in KINDS:
            return self.id_of(kind)
        simple = {"n": v.number, "z": v.size, "i": v.index, "b": v.flag, "t": v.text, "c": v.colour,
                  "p": v.point, "pts": v.points, "o": v.options, "pk": v.peek, "a": v.anything,
                  "pair": v.pair, "rect": v.rect, "path": v.path}
        if kind in simple:
            return simple[kind]()
        bitmaps = [name for name, _ in self.pools["BM"]]
        if kind == "pic":
            return v.picture(bitmaps)
        if kind == "picpath":
            return v.path() if v.chance(0.25) else v.picture(bitmaps)
        if kind == "x":
            return v.pick(["0", "None", "'x'", v.number()])
        if kind == "arr":
            return v.points() if v.chance(0.7) else v.array()
        if kind == "colours":
            return v.pick(["None", v.array(), "np.full((5, 3), 200, np.uint8)", "np.zeros((10001, 3))"])
        if kind == "rects":
            return v.pick(["[(10, 10, 5, 5), (50, 60, 8, 8)]", "np.ones((3, 4))", "np.ones((3, 3))",
                           "[(1, 2)]", "[]", "np.zeros((1001, 4))", v.array(), "[Bad()]"])
        if kind == "cb":
            return self.callable_value(in_body)
        choices = {"mode": MODES, "menu": MENUS, "item": ITEMS, "style": STYLES, "level": LEVELS,
                   "font": FONTS, "caps": CAPS, "just": JUSTS, "join": ["'miter'", "'round'", "'bevel'", "'x'"]}
        if kind in choices:
            return v.pick(choices[kind]) if v.chance(0.85) else v.anything()
        if kind == "list":
            return v.pick(["[0]", "[]", "None", "(0,)", "[0, 1]", "{}"])
        return v.anything()

    def keywords(self, group, function):
        v = self.values
        words = []
        names = KEYWORDS.get(group or "", {})
        if names and v.chance(0.6):
            for name in self.rng.sample(sorted(names), min(len(names), self.rng.randint(1, 3))):
                kind = names[name]
                if kind == "never":  # waitforclose: exactly True waits (see call_unit)
                    value = "True" if function in ("ImgView", "ImgViewR") and v.chance(0.5) else \
                        v.pick(["False", "1", "None", "'yes'"])
                else:
                    value = self.value(kind) if v.chance(0.8) else v.anything()
                words.append(f"{name}={value}")
        if v.chance(0.06):
            name = self.rng.choice(ALL_KEYWORDS)
            if name != "waitforclose":
                words.append(f"{name}={v.anything()}")
        if v.chance(0.03):
            words.append(f"{self.rng.choice(MADE_UP_KEYWORDS)}={v.anything()}")
        if v.chance(0.015):
            words.append("**{" + v.pick(["'a b': 1", "'': 2", "'\\ud800': 3", "'at': (1, 2), 'AT': Bad()"]) + "}")
        unique = {}
        for word in words:
            unique.setdefault(word.split("=", 1)[0], word)
        return list(unique.values())

    def arguments(self, function, in_body=False):
        kinds, group, _ = TABLE.get(function, (None, None, None))
        if kinds is None:  # a function the table does not know yet
            kinds = [self.rng.choice(["W", "a", "n", "t", "c", "B", "S", "BM", "V", "x"])
                     for _ in range(self.rng.randint(0, 6))]
            group = self.rng.choice(list(KEYWORDS))
        args = []
        for kind in kinds:
            if kind == "ptr":
                args.append(f"*halves({self.id_of('W')})")
            else:
                args.append(self.value(kind, in_body))
        roll = self.rng.random()
        if roll < 0.06 and args:
            args = args[:self.rng.randrange(len(args))]
        elif roll < 0.1:
            args += [self.values.anything() for _ in range(self.rng.choice([1, 2, 3, 20 - len(args)]))]
        return args, self.keywords(group, function)

    # ---- callables handed to the module

    def callable_value(self, in_body):
        v = self.values
        roll = self.rng.random()
        if roll < 0.15 or in_body:
            simple = v.pick(["None", "5", "'f'", "print", "lambda: None", "lambda *a: 1 / 0", "len",
                             "C.ImgViewCloseAll", "C.Canceled", "C.DevTextWidget", "C.VSyncReady",
                             "lambda *a: C.ImgViewR(np.zeros((4, 4, 3), np.uint8))"])
            if self.guard_callbacks and simple.startswith(("C.", "lambda")):
                simple = f"single({simple})"
            return simple
        name = self.new_name("f")
        body = [self.body_call(name, i + 1) for i in range(self.rng.randint(0, 4))]
        ending = v.pick(["return " + v.pick(ODD_RETURNS), f"raise ValueError('{name}')", "",
                         "raise SystemExit(3)", "return len(args)", "raise KeyboardInterrupt"])
        if ending:
            body.append(ending)
        guard = self.guard_callbacks or (self.guard_callbacks is None and v.chance(0.5))
        self.units.append(Unit(("@single\n" if guard else "") + f"def {name}(*args):", body))
        return name

    def body_call(self, owner, index):
        """A call inside a callback: no ids made there are kept."""
        function = self.pick_function(opening_and_closing=0.3)
        text = self.call_text(function, in_body=True)
        where = f"'{owner}.{index}'"
        if self.waker(function, text, "None") is not None:
            return f"if gui(): call({where}, lambda: {text})"
        return f"call({where}, lambda: {text})"

    # ---- calls

    def pick_function(self, opening_and_closing=0.0):
        if self.values.chance(opening_and_closing):
            choice = self.rng.choice(OPEN_AND_CLOSE)
            if choice in self.functions:
                return choice
        while True:
            function = self.rng.choice(self.functions)
            _, _, wake = TABLE.get(function, (None, None, None))
            if wake is None or self.values.chance(0.3):
                return function

    def call_text(self, function, in_body=False):
        return self.call_parts(function, in_body)[0]

    def call_parts(self, function, in_body=False):
        """The call's source and its first argument's (None when it has none)."""
        args, keywords = self.arguments(function, in_body)
        first = args[0] if args and not args[0].startswith("*") else "None"
        return f"C.{function}({', '.join(args + keywords)})", first

    def call_unit(self, function, target=None):
        n = self.step()
        text, first = self.call_parts(function)
        waker = self.waker(function, text, first)
        assign = f"{target} = " if target else ""
        if waker is None:
            self.units.append(Unit(f"{assign}call({n}, lambda: {text})"))
        else:
            self.units.append(Unit(f"{assign}wait({n}, lambda: {text}, {waker}, {function!r})"))
            if waker == WAKES["all_closed"]:
                self.mark_closed("W")
        # Follows the closes the call makes.
        if function in CLOSERS:
            self.mark_closed(CLOSERS[function], first)
        elif function == "ImgViewCloseAll" or "waitforclose=True" in text:
            self.mark_closed("V")

    @staticmethod
    def waker(function, text, first):
        """What ends the call's wait, or None for a call that does not wait."""
        _, _, wake = TABLE.get(function, (None, None, None))
        if "waitforclose=True" in text:
            wake = "views"
        if wake in WAKES_ON_FIRST:
            return WAKES_ON_FIRST[wake].format(first)
        return WAKES.get(wake)

    def create(self, kind):
        if kind == "W" and self.values.chance(0.6):
            self.sane_window()
            return
        function = self.rng.choice(CREATORS[kind])
        if function not in self.functions:
            return
        name = self.new_name(KINDS[kind])
        self.creating.add(kind)
        self.call_unit(function, target=name)
        self.creating.discard(kind)
        self.pools[kind].append([name, True])

    def quick_form(self):
        name = self.new_name("q")
        self.call_unit("QuickForm", target=name)
        main, drawing, panel = self.new_name("w"), self.new_name("w"), self.new_name("p")
        self.units.append(Unit(f"{main}, {drawing}, {panel} = item({name}, 0), item({name}, 1), item({name}, 2)"))
        self.pools["W"] += [[main, True], [drawing, True]]
        self.pools["P"].append([panel, True])

    def sane_window(self):
        name = self.new_name("w")
        n = self.step()
        width, height = self.rng.randint(120, 500), self.rng.randint(90, 400)
        extra = self.values.pick(["", "", ", bgcolor='black'", ", noclose=True", ", resizeok=True",
                                  ", hidden=True", ", realtime=True", ", opts='Interactive'"])
        self.units.append(Unit(f"{name} = call({n}, lambda: C.NewWindow('w{n}', width={width}, height={height}{extra}))"))
        self.pools["W"].append([name, True])

    def user_action(self):
        """What a person does: a close box, a click, keys, the wheel; or a window destroyed."""
        n = self.step()
        window = self.id_of("W")
        x, y = self.rng.randint(-5, 300), self.rng.randint(-5, 300)
        action = self.values.pick([
            f"press_close({window})", f"destroy({window})",
            f"T.Click(handle({window}), {x}, {y})", f"T.DoubleClick(handle({window}), {x}, {y})",
            f"T.DragClient(handle({window}), {x}, {y}, {self.rng.randint(-80, 80)}, {self.rng.randint(-80, 80)})",
            f"T.Click(handle({window}), {x}, {y}, 1)", f"T.MoveMouseTo(handle({window}), {x}, {y})",
            "T.TypeText('12\\r')", "T.TypeText('abc\\x1b')", f"T.Wheel({self.rng.choice([-360, -120, 120, 240])})",
            f"T.PressKey({self.rng.choice([13, 27, 9, 37, 38, 39, 40, 33, 34, 35, 36, 46, 121])})"])
        self.units.append(Unit(f"call({n}, lambda: {action})"))
        if action.startswith(("press_close", "destroy")):
            self.mark_closed("W", window)

    def callback(self):
        n = self.step()
        setter = self.values.pick(["SetEventCallback"] * 5 + ["TestCallback", "TestCallback", "RemoveEventCallback"])
        if setter == "RemoveEventCallback":
            self.units.append(Unit(f"call({n}, lambda: C.RemoveEventCallback())"))
            return
        function = self.callable_value(False)
        self.units.append(Unit(f"call({n}, lambda: C.{setter}({function}))"))

    def converter(self):
        n = self.step()
        v = self.values
        if v.chance(0.5):
            sample = v.pick(["-1", "None", "1.5", "'s'", "np.int64(1)", "RgbColor(1, 2, 3)", "IntSub(2)"])
            self.units.append(Unit(f"call({n}, lambda: C.SysSubmitTypes({v.pick(['None', 'RgbColor', 'int'])}, "
                                   f"{v.pick(['None', 'Peek()', 'Peek'])}, {sample}))"))
        else:
            self.units.append(Unit(f"call({n}, lambda: C.SysSetEventCallback({self.callable_value(False)}))"))

    def thread(self):
        n = self.step()
        name = self.new_name("th")
        body = []
        for i in range(self.rng.randint(5, 40)):
            function = self.pick_function(opening_and_closing=0.15)
            text, first = self.call_parts(function, in_body=True)
            waker = self.waker(function, text, first)
            where = f"'{name}.{i + 1}'"
            if waker is None:
                body.append(f"call({where}, lambda: {text})")
            else:
                body.append(f"wait({where}, lambda: {text}, {waker}, {function!r})")
            self.count += 1
        self.units.append(Unit(f"def {name}():", body))
        self.units.append(Unit(f"start({n}, {name})"))

    def generate(self):
        for _ in range(self.rng.randint(1, 3)):
            self.sane_window()
        kinds = list(KINDS)
        while self.count < self.length:
            roll = self.rng.random()
            if roll < 0.13:
                kind = self.rng.choice(kinds)
                if kind == "P" and self.values.chance(0.3):
                    self.quick_form()
                else:
                    self.create(kind)
            elif roll < 0.16:
                self.user_action()
            elif roll < 0.19:
                self.callback()
            elif roll < 0.197:
                self.converter()
            elif roll < 0.207 and self.threads < 2:
                self.threads += 1
                self.thread()
            elif roll < 0.212:
                mode = self.values.pick(["error", "ignore", "always", "default"])
                self.units.append(Unit(f"warnings.simplefilter({mode!r}, AttributeError)"))
            else:
                self.call_unit(self.pick_function())
        self.units.append(Unit("finish()"))
        return Sequence(self.seed, self.units)


def generate(seed, functions, length=None, guard_callbacks=None):
    return Generator(seed, functions, length, guard_callbacks).generate()

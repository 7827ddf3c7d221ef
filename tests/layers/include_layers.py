#!/usr/bin/env python3
"""Fails when a module includes a module beside or above it.

Every include of the project's own headers names its module ("data/Dataset.h"),
so the layering can be read from the include lines alone. A module may include
itself and the modules listed for it below; everything else is a wrong
dependency, and so is an include of our own header without its module.
"""
import pathlib
import re
import sys

FEATURES = ["users", "vehicle", "search", "report", "costs", "help"]

# What each module may include besides itself, lowest layer first.
ALLOWED = {
    "ports": set(),
    "data": {"ports"},
    "ui": {"ports"},
    "controls": {"data", "ports"},
    **{feature: {"controls", "data", "ports"} for feature in FEATURES},
    "app": {"ui", "controls", "data", "ports", *FEATURES},
    # The database tool works without windows: the data layer, the cost figures
    # and the password digest.
    "tools": {"data", "ports", "costs", "users"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def module_of(path: pathlib.Path, root: pathlib.Path) -> str:
    parts = path.relative_to(root).parts
    return parts[1] if parts[0] == "src" else parts[0]


def problems(root: pathlib.Path):
    own_headers = {p.name for p in (root / "src").rglob("*.h")}
    sources = [p for top in ("src", "tools") for p in (root / top).rglob("*") if p.suffix in (".h", ".cpp")]
    for source in sorted(sources):
        module = module_of(source, root)
        if module not in ALLOWED:
            yield f"{source.relative_to(root)}: module '{module}' has no place in the layers"
            continue
        text = source.read_text(encoding="utf-8")
        for match in INCLUDE.finditer(text):
            target = match.group(1)
            line = text.count("\n", 0, match.start()) + 1
            where = f"{source.relative_to(root)}:{line}"
            if "/" not in target:
                if target in own_headers or target.endswith(".h"):
                    yield f'{where}: "{target}" does not name its module'
                continue
            used = target.split("/")[0]
            if used != module and used not in ALLOWED[module]:
                yield f'{where}: {module} includes "{target}" from {used}, which is beside or above it'


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    found = list(problems(root))
    for problem in found:
        print(problem)
    print(f"{len(found)} include(s) against the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

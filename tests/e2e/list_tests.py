#!/usr/bin/env python3
"""Prints the unittest names (module.Class.test_method) of the given test modules, one a
line, from their source alone, so that each end-to-end test is a ctest entry of its own
and ctest can run them in parallel."""
import ast
import os
import sys


def test_names(path):
    module = os.path.splitext(os.path.basename(path))[0]
    with open(path, encoding="utf-8") as source:
        tree = ast.parse(source.read(), path)
    for node in tree.body:
        if not isinstance(node, ast.ClassDef):
            continue
        for item in node.body:
            if isinstance(item, ast.FunctionDef) and item.name.startswith("test"):
                yield "%s.%s.%s" % (module, node.name, item.name)


if __name__ == "__main__":
    for path in sys.argv[1:]:
        for name in test_names(path):
            print(name)

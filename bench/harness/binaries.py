"""Where the build folder keeps each program, wherever its CMake file puts it."""
import functools
import os


@functools.lru_cache(maxsize=None)
def binary(build, name):
    """The path of the executable `name` in the build folder (shallowest first)."""
    for folder, subfolders, files in os.walk(os.path.abspath(build)):
        subfolders[:] = sorted(d for d in subfolders if d != "CMakeFiles")
        if name in files and os.access(os.path.join(folder, name), os.X_OK):
            return os.path.join(folder, name)
    raise FileNotFoundError("%s is not built in %s" % (name, build))

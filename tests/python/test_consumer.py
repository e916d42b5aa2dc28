"""The wheel as a user meets it: installed with pip into a new venv of Debian's Python from a folder
that holds nothing but the wheel, with no index, it brings nothing with it and answers there;
mypy --strict passes a program that calls every function (consumer/uses.py) against the installed
package's own stubs, and fails it once a Literal of those stubs is widened; auditwheel names the
manylinux tag the wheel keeps to."""
import glob
import os
import re
import shutil
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
USES = os.path.join(HERE, "consumer", "uses.py")
RELEASE = os.environ["TAVELNOR_EXPECTED_RELEASE"]


def the_wheel() -> str:
    wheels = glob.glob(os.path.join(os.environ["TAVELNOR_PYTHON_DIST"], "tavelnor-*.whl"))
    assert len(wheels) == 1, wheels
    return wheels[0]


def run(*args, **kwargs) -> subprocess.CompletedProcess:
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


@pytest.fixture(scope="module")
def venv(tmp_path_factory) -> str:
    """A new venv with the wheel alone installed into it."""
    root = tmp_path_factory.mktemp("consumer")
    folder = root / "wheels"
    folder.mkdir()
    shutil.copy(the_wheel(), folder)
    venv = str(root / "venv")
    made = run("/usr/bin/python3", "-m", "venv", venv)
    assert made.returncode == 0, made.stderr
    # pip's cache is kept out too, so that nothing can come from an earlier install.
    installed = run(f"{venv}/bin/python", "-m", "pip", "install", "--no-index", "--no-cache-dir",
                    "--find-links", str(folder), "tavelnor")
    assert installed.returncode == 0, installed.stdout + installed.stderr
    return venv


def test_the_wheel_installs_alone_and_answers(venv):
    listed = run(f"{venv}/bin/python", "-m", "pip", "list", "--format=freeze", "--exclude", "pip",
                 "--exclude", "setuptools")
    assert listed.stdout.split() == [f"tavelnor=={RELEASE}"]
    answer = run(f"{venv}/bin/python", "-c",
                 "import tavelnor; r = tavelnor.read_plate('粤BD12345');"
                 "print(tavelnor.__version__, r.kind, r.province_name, r.lines, tavelnor.__file__)")
    assert answer.returncode == 0, answer.stderr
    version, kind, province, lines, where = answer.stdout.split()
    assert (version, kind, province, lines) == (RELEASE, "new-energy", "广东省", "('粤B广东省（粤）深圳市',)")
    assert where.startswith(venv)


# What uses.py prints, as tavelnor-lookup answers its texts (--json, --kind, --find, the default
# form, --place) and as the plate rules decide a typed 京AI.
USES_PRINTS = """\
new-energy None 广东省 粤B广东省（粤）深圳市 small True
广东省 True True
武警号牌 广东省
8 9 粤BD12345 new-energy None 广东省 粤B广东省（粤）深圳市 small True
18 7 京A12345 ordinary None 北京市 京A北京市（京）北京市 None None
['粤B广东省（粤）深圳市'] [] None
['鲁B山东省（鲁）青岛市', '鲁U山东省（鲁）青岛市增补']
粤B·12345 None
True
impossible '' () None 2 letter-o-or-i
PyCapsule PyCapsule True
PyCapsule PyCapsule True
PyCapsule PyCapsule True
{release}
bytes_for_a_text refused: TypeError
a_reading_changed refused: AttributeError
"""


def test_the_consumer_runs_and_gets_its_answers(venv):
    ran = run(f"{venv}/bin/python", USES)
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout == USES_PRINTS.format(release=RELEASE)


def widen(venv: str, alias: str, to: str) -> None:
    """Rewrites the installed stubs' Literal alias ALIAS as TO, as a careless release might."""
    stubs = glob.glob(f"{venv}/lib/python3*/site-packages/tavelnor/**/*.pyi", recursive=True)
    pattern = re.compile(rf"^{alias}(\s*:\s*TypeAlias)?\s*=\s*Literal\[[^\]]*\]", re.M)
    widened = 0
    for stub in stubs:
        with open(stub, encoding="utf-8") as f:
            text = f.read()
        text, n = pattern.subn(f"{alias} = {to}", text)
        if n and to.startswith("typing."):
            text = "import typing\n" + text
        if n:
            with open(stub, "w", encoding="utf-8") as f:
                f.write(text)
        widened += n
    assert widened, f"no Literal alias {alias} in {stubs}"


# The stubs as installed, and with each Literal alias widened in a copy of the venv.
STUBS = {
    "as installed": None,
    "Kind widened to str": ("Kind", "str"),
    "Problem widened to str": ("Problem", "str"),
    "Size widened to Any": ("Size", "typing.Any"),
    "State widened to str": ("State", "str"),
}


@pytest.mark.parametrize("stubs", STUBS)
def test_mypy_strict_on_a_consumer_that_calls_every_function(stubs, venv, tmp_path):
    if STUBS[stubs]:
        copy = str(tmp_path / "venv")
        shutil.copytree(venv, copy, symlinks=True)
        widen(copy, *STUBS[stubs])
        venv = copy
    checked = run(sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--python-executable",
                  f"{venv}/bin/python", USES, cwd=tmp_path)
    if STUBS[stubs] is None:
        assert checked.returncode == 0, checked.stdout + checked.stderr
    else:
        assert checked.returncode == 1, checked.stdout + checked.stderr
        assert "[assert-type]" in checked.stdout, checked.stdout


def test_auditwheel_names_a_manylinux_tag():
    shown = run(sys.executable, "-m", "auditwheel", "show", the_wheel())
    assert shown.returncode == 0, shown.stdout + shown.stderr
    assert re.search(r'platform tag:\s*"manylinux_2_\d+_x86_64"', shown.stdout), shown.stdout

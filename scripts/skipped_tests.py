#!/usr/bin/env python3
"""Lists the tests a CTest run skipped, each with its reason, from the run's JUnit file.

    skipped_tests.py <junit.xml>

The reason is the test's own skip message: the test-data guard's "SKIPPED: ..." line, or
the message a GoogleTest case gave GTEST_SKIP (the line after "...: Skipped"). A GoogleTest
program run as one test (the sanitizer build) is listed by the cases it skipped.
"""
import sys
import xml.etree.ElementTree as ET


def reason(output, fallback):
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("SKIPPED: "):
            return line[len("SKIPPED: "):]
        if line.endswith(": Skipped"):
            # The message runs to the blank line or the next "[ ... ]" line of the run.
            message = []
            for rest in lines[i + 1:]:
                if not rest.strip() or rest.startswith("["):
                    break
                message.append(rest.strip())
            return " ".join(message) or fallback
    return fallback


def skipped_cases(output):
    """The GoogleTest cases a program's output shows skipped, each with its message: a
    program run whole (one CTest test for all its cases) names the cases, not itself."""
    cases = []
    message = []
    in_message = False
    for line in output.splitlines():
        if line.startswith("[ RUN      ] "):
            message, in_message = [], False
        elif line.endswith(": Skipped"):
            message, in_message = [], True
        elif line.startswith("[  SKIPPED ] ") and line.endswith(" ms)"):
            cases.append((line[len("[  SKIPPED ] "):].rsplit(" (", 1)[0], " ".join(message)))
            in_message = False
        elif in_message:
            if not line.strip() or line.startswith("["):
                in_message = False
            else:
                message.append(line.strip())
    return cases


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        root = ET.parse(sys.argv[1]).getroot()
    except (OSError, ET.ParseError) as e:
        print(f"skipped_tests.py: cannot read {sys.argv[1]}: {e}", file=sys.stderr)
        return 1
    found = []
    for case in root.iter("testcase"):
        output = case.findtext("system-out") or ""
        skip = case.find("skipped")
        if skip is None and "[  SKIPPED ]" not in output:
            continue
        fallback = skip.get("message", "no reason given") if skip is not None else "no reason given"
        name = case.get("name")
        cases = skipped_cases(output)
        if cases and [c for c, _ in cases] != [name]:
            found.extend((f"{name}: {c}", why or fallback) for c, why in cases)
        else:
            found.append((name, reason(output, fallback)))
    if found:
        print(f"\n{len(found)} skipped test(s):")
        for name, why in found:
            print(f"  {name}: {why}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

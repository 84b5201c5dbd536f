"""What the check reports: one finding a line, and the closing line with its figures."""

from __future__ import annotations

from dataclasses import dataclass


@dataclass
class Finding:
    file: str
    line: int
    routine: str
    addr: int | None
    what: str

    def __str__(self) -> str:
        where = f"${self.addr:06X}" if self.addr is not None else "?"
        return f"{self.file}:{self.line}: {self.routine} at {where}: {self.what}"


@dataclass
class Result:
    findings: list[Finding]
    routines: int                       # translated routines checked
    entries: int                        # their entries (a routine may have several)
    skipped: list[tuple[str, str]]      # (routine and where, why) of those not checked


def closing_line(res: Result) -> str:
    figures = (f"{res.routines} routines ({res.entries} entries) checked, "
               f"{len(res.skipped)} skipped")
    if res.findings:
        files = len({fd.file for fd in res.findings})
        return f"transcheck: {figures}; {len(res.findings)} mismatches in {files} files"
    return f"transcheck: {figures}; no mismatches"

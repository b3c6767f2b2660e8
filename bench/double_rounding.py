#!/usr/bin/env python3
"""Compares two dumps of core_digest --dump-doubles, from an older and a newer build of the core,
and checks with Python's exact decimal arithmetic that every value whose text differs sits on a
double-rounding boundary: rounding the exact value to 17 significant digits turns its 16th digit
from 4 into 5, so rounding those 17 digits at the 16th goes up where the exact value's 16th digit
says down. It also checks the newer text against the exact rule for every differing value, and
with --all for every value.

    double_rounding.py [--all] OLD_DUMP NEW_DUMP
"""
import decimal
import math
import sys

decimal.getcontext().prec = 1000  # a double's exact value has at most 767 significant digits


def digits_of(value, count, rounding):
    """The first `count` significant digits of |value| under `rounding`, and the exponent."""
    exact = abs(decimal.Decimal(value))
    exponent = exact.adjusted()
    scaled = exact.scaleb(count - 1 - exponent).quantize(1, rounding=rounding)
    text = str(scaled)
    if len(text) > count:  # 99…9 rounded up
        text = text[:count]
        exponent += 1
    return text, exponent


def rule_text(value, separator):
    """The exact rule: 16th significant digit of the exact value decides, 5 or more up."""
    if math.isnan(value):
        return "NAN"
    if math.isinf(value):
        return "-INF" if value < 0 else "INF"
    if value == 0:
        return "0"
    digits, exponent = digits_of(value, 16, decimal.ROUND_DOWN)
    kept = int(digits[:15]) + (digits[15] >= "5")
    if kept == 10**15:
        kept //= 10
        exponent += 1
    text = str(kept).rstrip("0") or "0"
    if exponent >= 15 or exponent < -4:
        body = text[0] + (separator + text[1:] if len(text) > 1 else "")
        body += "E" + str(exponent)
    elif exponent < 0:
        body = "0" + separator + "0" * (-exponent - 1) + text
    elif len(text) > exponent + 1:
        body = text[: exponent + 1] + separator + text[exponent + 1 :]
    else:
        body = text + "0" * (exponent + 1 - len(text))
    return ("-" if value < 0 else "") + body


def main():
    arguments = sys.argv[1:]
    check_all = "--all" in arguments
    old_path, new_path = [a for a in arguments if a != "--all"]
    total = differing = 0
    faults = []
    with open(old_path) as old_file, open(new_path) as new_file:
        for old_line, new_line in zip(old_file, new_file, strict=True):
            total += 1
            if old_line == new_line:
                if check_all:
                    hex_value, text = new_line.split()
                    value = float.fromhex(hex_value)
                    if text != rule_text(value, "," if "," in text else "."):
                        faults.append(f"{hex_value}: {text}, same in both")
                continue
            differing += 1
            hex_value, old_text = old_line.split()
            new_hex, new_text = new_line.split()
            value = float.fromhex(hex_value)
            separator = "," if "," in old_text + new_text else "."
            exact16, _ = digits_of(value, 16, decimal.ROUND_DOWN)
            rounded17, _ = digits_of(value, 17, decimal.ROUND_HALF_EVEN)
            boundary = exact16[15] == "4" and rounded17[15] == "5"
            if new_hex != hex_value or not boundary or new_text != rule_text(value, separator):
                faults.append(f"{hex_value}: {old_text} -> {new_text}")
    if check_all:
        print(f"every new text checked against the exact rule: {len(faults)} disagree")
    print(f"{differing} of {total} texts differ; "
          f"{differing - len(faults)} of them on a double-rounding boundary with the new text "
          f"as the exact rule gives it")
    for fault in faults[:20]:
        print("not explained:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

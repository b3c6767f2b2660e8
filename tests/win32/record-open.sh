#!/bin/sh
# Stands in for a web browser in the label tests' Wine prefix: winebrowser runs it with the
# address the program asked the shell to open, and it notes that address, one a line.
printf '%s\n' "$1" >>"$(dirname "$0")/opened.txt"

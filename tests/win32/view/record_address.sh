#!/bin/sh
# Stands in for the browser that Wine's shell starts: writes down the address it was handed, one
# line per start, beside itself.
printf '%s\n' "$*" >>"$(dirname "$0")/opened-addresses.txt"

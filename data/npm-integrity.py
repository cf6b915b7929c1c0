#!/usr/bin/env python3
"""Prints a file's integrity as the npm registry states a tarball's:
"sha512-" and the file's SHA-512 in base64. ./dev.sh checks the classics'
package with it when it fetches it, and the build when it is configured.

usage: npm-integrity.py FILE
"""

import base64
import hashlib
import sys

with open(sys.argv[1], "rb") as file:
    print("sha512-" + base64.b64encode(hashlib.sha512(file.read()).digest()).decode())

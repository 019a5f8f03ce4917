#!/usr/bin/env python3
"""Reduces scenes with trimbatch to Collada and checks each file against the COLLADA 1.4.1
schema with xmllint (Debian ships the schema with opencollada-tools).

  check_collada_schema.py --trimbatch T --schema collada_schema_1_4_1.xsd --out-dir D input...

Exit 0: every file valid; 1: a file is not; 77: skipped (no xmllint or schema)."""
import argparse
import os
import re
import shutil
import subprocess
import sys

SKIP = 77

# The schema imports the XML namespace's attributes from the web; these two are all it uses.
XML_XSD = """<?xml version="1.0"?>
<xs:schema targetNamespace="http://www.w3.org/XML/1998/namespace" xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:attribute name="base" type="xs:anyURI"/>
  <xs:attribute name="lang" type="xs:language"/>
</xs:schema>
"""


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--trimbatch", required=True)
    p.add_argument("--schema", required=True)
    p.add_argument("--out-dir", required=True)
    p.add_argument("inputs", nargs="+")
    a = p.parse_args()
    xmllint = shutil.which("xmllint")
    if not xmllint or not os.path.isfile(a.schema):
        print("SKIP: needs xmllint and %s (apt-get install libxml2-utils opencollada-tools)" % a.schema)
        return SKIP
    os.makedirs(a.out_dir, exist_ok=True)
    with open(os.path.join(a.out_dir, "xml.xsd"), "w") as f:
        f.write(XML_XSD)
    with open(a.schema) as f:
        schema = re.sub(r'schemaLocation="http://www.w3.org/2001/03/xml.xsd"', 'schemaLocation="xml.xsd"', f.read())
    local_schema = os.path.join(a.out_dir, "collada_schema_1_4_1.xsd")
    with open(local_schema, "w") as f:
        f.write(schema)
    failed = 0
    for given in a.inputs:
        if not os.path.isfile(given):
            print("absent, not checked: %s" % given)
            continue
        out = os.path.join(a.out_dir, os.path.splitext(os.path.basename(given))[0] + ".dae")
        run = subprocess.run([a.trimbatch, "-t", "50%", "-f", "2", "-i", given, "-o", out],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0 or not os.path.isfile(out):
            print("trimbatch failed on %s:\n%s" % (given, run.stdout))
            failed += 1
            continue
        check = subprocess.run([xmllint, "--noout", "--schema", local_schema, out],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if check.returncode != 0:
            print("%s is not valid COLLADA 1.4.1:\n%s" % (out, check.stdout[-3000:]))
            failed += 1
        else:
            print("%s: valid" % out)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

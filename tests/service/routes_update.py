"""Update server of the fake service: the update manifest and the packages.

Tests fill it at run time through POST /__control {"op": "set", ...}:
    "update.manifest"      any JSON value, served as /update/manifest.json
    "update.manifestText"  raw text served instead (for malformed manifests)
    "update.packages"      {name: base64 bytes}, served as /update/pacotes/<name>
Nothing set: both paths answer 404.
"""

import base64
import binascii
import json

MANIFEST_PATH = "/update/manifest.json"
PACKAGE_PREFIX = "/update/pacotes/"


def register(router, state):
    def manifest(req):
        text = state.get("update.manifestText")
        if isinstance(text, str):
            return (200, text)
        value = state.get("update.manifest")
        if value is None:
            return (404, "no manifest")
        return (200, json.dumps(value))

    def package(req):
        name = req.path[len(PACKAGE_PREFIX):]
        packages = state.get("update.packages") or {}
        data = packages.get(name) if isinstance(packages, dict) else None
        if not isinstance(data, str):
            return (404, "no package")
        try:
            return (200, base64.b64decode(data, validate=True))
        except (binascii.Error, ValueError):
            return (500, "bad package encoding")

    router.add("GET", MANIFEST_PATH, manifest)
    router.add_prefix("GET", PACKAGE_PREFIX, package)

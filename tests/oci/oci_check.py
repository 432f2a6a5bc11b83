"""Reads the images' OCI archive as any registry client would, and checks it: one index, named
delay:VERSION, that lists exactly the targets given, each image of its target's platform, with
/delay as its entry point, run as 65532:65532, exactly the standard annotations and no label, its
creation time from the release date, and one layer that holds exactly /delay, byte for byte the
tested binary of that target, and /LICENSE; and each image's size to download (its manifest,
config and layers) and unpacked (its layers' contents) within what the README states, to the
tenth of a kB. Prints one line per check; exits 1 if any failed.
Usage: oci_check.py ARCHIVE VERSION CREATED LICENSE README PLATFORM=BINARY..."""
import gzip
import io
import json
import os
import re
import sys
import tarfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checks import check, finish  # noqa: E402

archive, version, created, license_path, readme = sys.argv[1:6]
wanted = dict(pair.split("=", 1) for pair in sys.argv[6:])
with open(readme, encoding="utf-8") as file:
    stated = re.search(r"each ([\d.]+) to ([\d.]+) kB to download \(([\d.]+) to ([\d.]+) kB "
                       r"unpacked\)", " ".join(file.read().split()))
check(stated is not None, "the README states the images' sizes")
sizes = {"download": [], "unpacked": []}


with tarfile.open(archive) as outer:
    def blob(digest):
        return outer.extractfile("blobs/" + digest.replace(":", "/")).read()

    top = json.loads(outer.extractfile("index.json").read())["manifests"]
    check(len(top) == 1, "one index", top)
    name = top[0].get("annotations", {}).get("org.opencontainers.image.ref.name")
    check(name == f"delay:{version}", "index named delay:VERSION", name)
    images = json.loads(blob(top[0]["digest"]))["manifests"]

    def platform_of(entry):
        p = entry["platform"]
        return "/".join(x for x in (p["os"], p["architecture"], p.get("variant")) if x)

    listed = [platform_of(entry) for entry in images]
    check(sorted(listed) == sorted(wanted), "index lists every target once",
          f"{sorted(listed)} != {sorted(wanted)}")

    for entry in images:
        platform = platform_of(entry)
        if platform not in wanted:
            continue
        manifest = json.loads(blob(entry["digest"]))
        config = json.loads(blob(manifest["config"]["digest"]))
        own = "/".join(x for x in (config["os"], config["architecture"], config.get("variant")) if x)
        check(own == platform, f"{platform}: image's own platform", own)
        check(config["config"].get("Entrypoint") == ["/delay"], f"{platform}: entry point /delay",
              config["config"].get("Entrypoint"))
        check(config["config"].get("User") == "65532:65532", f"{platform}: runs as 65532:65532",
              config["config"].get("User"))
        check(not config["config"].get("Labels"), f"{platform}: no label",
              config["config"].get("Labels"))
        check(config.get("created") == created, f"{platform}: created at the release date",
              config.get("created"))
        annotations = manifest.get("annotations", {})
        expected = {"title": "delay", "version": version, "licenses": "MIT", "created": created}
        check({k.replace("org.opencontainers.image.", ""): v for k, v in annotations.items()
               if k != "org.opencontainers.image.description"} == expected
              and annotations.get("org.opencontainers.image.description"),
              f"{platform}: the standard annotations and no others", annotations)
        sizes["download"].append(entry["size"] + manifest["config"]["size"] +
                                 sum(layer["size"] for layer in manifest["layers"]))

        files = {}
        unpacked = 0
        for layer in manifest["layers"]:
            data = blob(layer["digest"])
            if layer["mediaType"].endswith("+gzip"):
                data = gzip.decompress(data)
            unpacked += len(data)
            with tarfile.open(fileobj=io.BytesIO(data)) as inner:
                for member in inner.getmembers():
                    if member.isfile():
                        files[member.name.lstrip("./")] = inner.extractfile(member).read()
        check(sorted(files) == ["LICENSE", "delay"], f"{platform}: holds /delay and /LICENSE only",
              sorted(files))
        with open(wanted[platform], "rb") as binary:
            check(files.get("delay") == binary.read(), f"{platform}: /delay is the tested binary")
        with open(license_path, "rb") as text:
            check(files.get("LICENSE") == text.read(), f"{platform}: /LICENSE is the licence")
        sizes["unpacked"].append(unpacked)

if stated:
    for kind, low, high in (("download", *stated.groups()[0:2]), ("unpacked", *stated.groups()[2:4])):
        kilobytes = [round(size / 1000, 1) for size in sizes[kind]]
        check(kilobytes and min(kilobytes) == float(low) and max(kilobytes) == float(high),
              f"{kind}: {low} to {high} kB, as the README says", kilobytes)
finish()

#!/usr/bin/env python3
"""Where a UI object of a scene file is on the screen, for scripts that click like a person.

    tools/ui_point.py SCENE PATH [WIDTHxHEIGHT]    prints "x y": the object's centre in screen pixels
                                                   (origin top left, as xdotool takes them)

SCENE is a content scene ("main_menu" or a path to its .json); PATH is the object's names from a root
("MenuCanvas/MainMenuPanel/Settings"). The layout follows the engine's rectangles (anchors, pivot,
anchored position, size), prefab instances with their "set" overrides, and a canvas scaled to the
screen from its 1280 x 720 reference, matching width and height halfway in log space. Objects moved
at run time (a scrolled strip) are placed where the scene file puts them.
"""
import json
import math
import os
import sys

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def load(path):
    with open(path) as f:
        return json.load(f)


def rect_fields(components):
    for c in components or []:
        if c.get("type") == "RectTransform":
            return {k: v for k, v in c.items() if k != "type"}
    return None


def expand(node, sets=None, prefix=""):
    """The node as a plain tree: name, rectangle fields, children (prefab instances opened). `sets` are
    the overrides of the prefab instance the node belongs to, keyed by paths from the instance's root
    ("RectTransform", "Label/RectTransform"); `prefix` is the node's path from that root."""
    sets = sets or {}
    if "prefab" in node:
        root = load(os.path.join(CONTENT, node["prefab"]))["objects"][0]
        tree = expand(root, node.get("set", {}), "")
        tree["name"] = node.get("name", tree["name"])
        tree["children"] += [expand(child) for child in node.get("children", [])]
        return tree
    rect = dict(rect_fields(node.get("components")) or {})
    rect.update(sets.get((prefix + "/" if prefix else "") + "RectTransform", {}))
    children = [expand(child, sets, (prefix + "/" if prefix else "") + child.get("name", "")) for child in node.get("children", [])]
    return {"name": node.get("name", ""), "rect": rect, "children": children}


def layout(parent, rect):
    px, py, pw, ph = parent
    amin = rect.get("anchorMin", [0.5, 0.5])
    amax = rect.get("anchorMax", [0.5, 0.5])
    pivot = rect.get("pivot", [0.5, 0.5])
    pos = rect.get("anchoredPosition", [0, 0])
    size = rect.get("sizeDelta", [100, 100])
    x0, x1 = px + amin[0] * pw, px + amax[0] * pw
    y0, y1 = py + amin[1] * ph, py + amax[1] * ph
    w, h = x1 - x0 + size[0], y1 - y0 + size[1]
    ax, ay = x0 + pivot[0] * (x1 - x0), y0 + pivot[1] * (y1 - y0)
    cx, cy = ax + pos[0], ay + pos[1]
    return (cx - pivot[0] * w, cy - pivot[1] * h, w, h)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    scene = sys.argv[1]
    if not scene.endswith(".json"):
        scene = os.path.join(CONTENT, "scenes", scene + ".json")
    w, h = (int(v) for v in (sys.argv[3] if len(sys.argv) > 3 else "1280x720").split("x"))
    s = math.exp2((math.log2(w / 1280) + math.log2(h / 720)) / 2)
    names = sys.argv[2].split("/")
    nodes = [expand(o) for o in load(scene)["objects"]]
    rect = (0.0, 0.0, w / s, h / s)
    for i, name in enumerate(names):
        node = next((n for n in nodes if n["name"] == name), None)
        if node is None:
            print("ui_point: no object " + "/".join(names[: i + 1]), file=sys.stderr)
            return 1
        if i > 0:
            rect = layout(rect, node["rect"])
        nodes = node["children"]
    x, y = (rect[0] + rect[2] / 2) * s, (rect[1] + rect[3] / 2) * s
    print(int(round(x)), int(round(h - y)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Draws the relations panel's close control, tabs and row buttons into
ui/web (standard library only). Each picture is drawn at about twice its
largest size in dp, so it stays sharp when the panel is enlarged; the panel
stretches the tabs and buttons to each one's width."""
import importlib.machinery
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("make_ui_art", os.path.join(HERE, "make-ui-art"))
_spec = importlib.util.spec_from_loader("make_ui_art", _loader)
art = importlib.util.module_from_spec(_spec)
_loader.exec_module(art)

WEB = os.path.join(HERE, "..", "ui", "web")
GOLD = (214, 172, 92, 255)
GOLD_DIM = (150, 112, 56, 255)


def close_control():
    cv = art.Canvas(40, 40)
    art.disc(cv, 20, 20, 17, (150, 40, 30, 255))
    art.stroke_round_rect(cv, 3, 3, 37, 37, 17, 2.4, GOLD)
    art.line(cv, 13.5, 13.5, 26.5, 26.5, 3.4, (255, 236, 200, 255))
    art.line(cv, 26.5, 13.5, 13.5, 26.5, 3.4, (255, 236, 200, 255))
    return cv


def tab(active):
    w, h = 88, 36
    cv = art.Canvas(w, h)
    top, bottom = ((150, 98, 44, 255), (96, 60, 26, 255)) if active else ((84, 56, 30, 255), (52, 34, 18, 255))
    art.fill_round_rect(cv, 1, 1, w - 1, h + 8, 7, lambda x, y: art.mix(top, bottom, y / h))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h + 8, 7, 2.0, GOLD if active else GOLD_DIM)
    if active:
        # A bright rim along the top edge of the open tab.
        art.line(cv, 9, 4.5, w - 9, 4.5, 1.6, (255, 226, 150, 200))
    return cv


def button(danger):
    w, h = 96, 38
    cv = art.Canvas(w, h)
    if danger:
        top, bottom, rim = (176, 62, 44, 255), (104, 28, 20, 255), (236, 150, 110, 255)
    else:
        top, bottom, rim = (140, 96, 44, 255), (82, 52, 22, 255), GOLD
    art.fill_round_rect(cv, 1, 1, w - 1, h - 1, 8, lambda x, y: art.mix(top, bottom, y / h))
    art.stroke_round_rect(cv, 1.5, 1.5, w - 1.5, h - 1.5, 8, 1.8, rim)
    art.line(cv, 10, 5, w - 10, 5, 1.4, (255, 240, 200, 90))
    return cv


def main():
    close_control().save(os.path.join(WEB, "social-close.png"))
    tab(False).save(os.path.join(WEB, "social-tab.png"))
    tab(True).save(os.path.join(WEB, "social-tab-on.png"))
    button(False).save(os.path.join(WEB, "social-btn.png"))
    button(True).save(os.path.join(WEB, "social-btn-danger.png"))


if __name__ == "__main__":
    main()

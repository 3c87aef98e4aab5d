#!/usr/bin/env python3
"""Makes every picture and sound the game loads, under assets/ by the paths the game uses.

    python3 tools/make_assets.py            # write everything into assets/
    python3 tools/make_assets.py --only UI/3_shop   # only paths that start with a prefix
    python3 tools/make_assets.py --list     # print the table's paths

The table below is the one place that says which path gets which art: add a row to add a path.
assets/resource_paths.txt is rewritten from the table on every full run; a test checks that every
path in it resolves to a file.
"""

import argparse
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import art, sound  # noqa: E402
from assetgen.raster import rgb, with_alpha  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets")

# Language picture suffixes by language index 0..15.
LANGUAGE_SUFFIXES = ["en", "ko", "ja", "zh-hant", "es", "ru", "pt-br", "de", "fr", "zh-hans", "it", "th", "id",
                     "vi", "hi", "tr"]

PICTURES = []  # (path, maker)
SOUNDS = []    # (path, maker)


def picture(path, maker):
    PICTURES.append((path, maker))


def clip(path, maker):
    SOUNDS.append((path, maker))


# --- 3D: balls, rings, courts, scenery --------------------------------------------------------
for n in range(1, 7):
    picture("170923/ball%d" % n, lambda n=n: art.ball_texture(n))
    picture("170923/court%d" % n, lambda n=n: art.court_texture(n))
    picture("170923/wall%d" % n, lambda n=n: art.wall_texture(n))
for n in range(4):
    picture("170923/ring%d" % n, lambda n=n: art.ring_texture(n))
picture("170923/backboard", art.backboard_texture)
picture("170923/net", art.net_texture)
picture("170923/pad", art.pad_texture)
picture("170923/rack", art.rack_texture)
picture("170923/shadow", art.floor_shadow)

# --- intro, agreement, consent ---------------------------------------------------------------
picture("UI/intro/logo", art.logo)
picture("UI/intro/bg", lambda: art.background(rgb("#ff9a3c"), rgb("#e0441b"), "rays"))
picture("UI/etc/agree_panel", art.agree_panel)
picture("UI/etc/gdpr_panel", art.gdpr_panel)

# --- main menu ---------------------------------------------------------------------------------
picture("UI/0_main/bg_main", lambda: art.background(rgb("#2b4ea0"), rgb("#111c3d"), "court"))
picture("UI/0_main/bg_title", lambda: art.title_banner("", art.ORANGE))
picture("UI/0_main/bg_title_kr", lambda: art.title_banner("KR", rgb("#2e7de0")))
picture("UI/0_main/bg_title_jp", lambda: art.title_banner("JP", rgb("#e0354f")))
picture("UI/0_main/box_challenge_bt_socore", lambda: art.stage_box("score"))
picture("UI/0_main/box_challenge_bt_unlock", lambda: art.stage_box("unlock"))
picture("UI/0_main/box_challenge_bt_lock", lambda: art.stage_box("lock"))
for n in range(1, 7):
    picture("UI/0_main/challenge_popup_st%d" % n, lambda n=n: art.stage_popup(n))
picture("UI/0_main/tab_challenge_on", lambda: art.tab(340, 100, art.ORANGE, "ball", True))
picture("UI/0_main/tab_challenge_off", lambda: art.tab(340, 100, art.ORANGE, "ball", False))
picture("UI/0_main/tab_multi_on", lambda: art.tab(340, 100, rgb("#2e7de0"), "people", True))
picture("UI/0_main/tab_multi_off", lambda: art.tab(340, 100, rgb("#2e7de0"), "people", False))
picture("UI/0_main/counter_coin", lambda: art.counter_box("coin"))
picture("UI/0_main/counter_diamond", lambda: art.counter_box("diamond"))
picture("UI/0_main/bt_shop", lambda: art.round_button(110, art.GREEN, "cart"))
picture("UI/0_main/bt_side_left", lambda: art.round_button(100, art.NAVY, "menu"))
picture("UI/0_main/bt_side_right", lambda: art.round_button(100, art.NAVY, "gear"))
picture("UI/0_main/bt_gift", lambda: art.round_button(120, art.RED, "gift"))
picture("UI/0_main/bt_start", lambda: art.button(300, 110, art.GREEN, "play", "PLAY"))
picture("UI/0_main/bt_unlock", lambda: art.button(300, 110, art.ORANGE, "lock", "OPEN"))
picture("UI/0_main/bt_multi_stage", lambda: art.button(300, 200, rgb("#2e7de0"), "people", "VS"))
picture("UI/0_main/event_double", art.event_double)

# --- in game -----------------------------------------------------------------------------------
picture("UI/1_ingame/scoreboard_bg", art.scoreboard_frame)
picture("UI/1_ingame/scoreboard_info_2point", lambda: art.scoreboard_info("2 POINT", art.CYAN, "ball"))
picture("UI/1_ingame/scoreboard_info_3point", lambda: art.scoreboard_info("3 POINT", art.GOLD, "star"))
picture("UI/1_ingame/scoreboard_info_lv", lambda: art.scoreboard_info("LEVEL", art.GREEN))
picture("UI/1_ingame/scoreboard_info_new", lambda: art.scoreboard_info("NEW BEST", art.RED, "trophy"))
picture("UI/1_ingame/scoreboard_info_over", lambda: art.scoreboard_info("TIME OVER", art.GREY))
picture("UI/1_ingame/scoreboard_info_target", lambda: art.scoreboard_info("TARGET", art.ORANGE))
picture("UI/1_ingame/scoreboard_info_multi", lambda: art.scoreboard_info("VERSUS", art.PURPLE, "people"))
picture("UI/1_ingame/timeout_1", lambda: art.timeout_picture(False))
picture("UI/1_ingame/timeout_2", lambda: art.timeout_picture(True))
picture("UI/1_ingame/new_mark", art.new_mark)
picture("UI/1_ingame/bt_pause", lambda: art.round_button(96, art.NAVY, "pause"))
picture("UI/1_ingame/pause_popup", lambda: art.popup(560, 640))
picture("UI/1_ingame/bt_resume", lambda: art.button(380, 110, art.GREEN, "play", "RESUME"))
picture("UI/1_ingame/bt_retry", lambda: art.button(380, 110, art.ORANGE, "retry", "RETRY"))
picture("UI/1_ingame/bt_exit", lambda: art.button(380, 110, art.RED, "home", "EXIT"))
picture("UI/1_ingame/dim", art.pause_layer)

# --- results -----------------------------------------------------------------------------------
picture("UI/2_result/result_success", lambda: art.result_ribbon(True))
picture("UI/2_result/result_fail", lambda: art.result_ribbon(False))
picture("UI/2_result/result_panel", lambda: art.popup(640, 760, art.NAVY, art.ORANGE))
picture("UI/2_result/result_new", art.new_mark)
picture("UI/2_result/bt_next", lambda: art.button(300, 110, art.GREEN, "next", "NEXT"))
picture("UI/2_result/bt_retry", lambda: art.button(300, 110, art.ORANGE, "retry", "RETRY"))
picture("UI/2_result/bt_exit", lambda: art.button(300, 110, art.RED, "home", "EXIT"))
picture("UI/2_result/bt_continue", lambda: art.button(380, 120, art.GREEN, "diamond", "CONTINUE"))
picture("UI/2_result/continue_bar_bg", lambda: art.bar(460, 44, art.GREY, frame=True))
picture("UI/2_result/continue_bar_fill", lambda: art.bar(452, 36, art.GOLD))
picture("UI/2_result/result_multi_score", lambda: art.result_badge(False))
picture("UI/2_result/result_multi_win", lambda: art.result_badge(True))
picture("UI/2_result/result_multi_panel", lambda: art.popup(680, 980, art.NAVY, rgb("#2e7de0")))
picture("UI/2_result/bt_rematch", lambda: art.button(300, 110, art.GREEN, "retry", "AGAIN"))
picture("UI/2_result/bt_find", lambda: art.button(300, 110, rgb("#2e7de0"), "people", "NEW"))
for suffix in LANGUAGE_SUFFIXES:
    picture("UI/2_result/RewardAD/ad_reward_result_" + suffix, lambda s=suffix: art.reward_ad_button(s))

# --- shop ----------------------------------------------------------------------------------------
for kind, top in (("ball", 3), ("size", 3), ("coin", 5)):
    for level in range(top):
        picture("UI/3_shop/shop_up_%s_lv%d" % (kind, level), lambda k=kind, lv=level, t=top: art.upgrade_icon(k, lv, t))
    picture("UI/3_shop/shop_up_%s_max" % kind, lambda k=kind, t=top: art.upgrade_icon(k, t, t))
for amount in (500, 1000, 2000, 3000, 5000, 8000, 10000):
    picture("UI/3_shop/price%d" % amount, lambda a=amount: art.price_sprite(a))
picture("UI/3_shop/priceMax", lambda: art.price_sprite(None))
for n in range(1, 7):
    picture("UI/3_shop/shop_dia_%d" % n, lambda n=n: art.pack_icon("dia", n))
    picture("UI/3_shop/shop_coin_%d" % n, lambda n=n: art.pack_icon("coin", n))
for name, colour, icon in (("dia", art.CYAN, "diamond"), ("coin", art.GOLD, "coin"), ("upgrade", art.GREEN, "star")):
    picture("UI/3_shop/tab_%s_on" % name, lambda c=colour, i=icon: art.tab(220, 90, c, i, True))
    picture("UI/3_shop/tab_%s_off" % name, lambda c=colour, i=icon: art.tab(220, 90, c, i, False))
picture("UI/3_shop/shop_bg", lambda: art.popup(680, 1040, art.NAVY, art.GREEN))
picture("UI/3_shop/bt_buy", lambda: art.button(240, 90, art.GREEN, "cart"))

# --- side menus ----------------------------------------------------------------------------------
picture("UI/4_sidemenu/side_bt_soundon", lambda: art.round_button(110, art.GREEN, "sound_on"))
picture("UI/4_sidemenu/side_bt_soundoff", lambda: art.round_button(110, art.GREY, "sound_off"))
picture("UI/4_sidemenu/side_bg", lambda: art.side_panel(300, 1280, art.NAVY))
for name, colour, icon in (("leaderboard", art.GOLD, "bars"), ("achievement", art.PURPLE, "medal"),
                           ("signin", art.GREEN, "person"), ("share", rgb("#2e7de0"), "share"),
                           ("review", art.ORANGE, "star"), ("help", art.CYAN, "question"),
                           ("social", rgb("#3b5998"), "people"), ("more", art.RED, "grid"),
                           ("gdpr", art.GREY, "shield"), ("multi", rgb("#2e7de0"), "people"),
                           ("close", art.RED, "back"), ("signout", art.GREY, "person"),
                           ("video", art.RED, "video")):
    picture("UI/4_sidemenu/side_bt_" + name, lambda c=colour, i=icon: art.round_button(110, c, i))

# --- daily reward, gift, event ---------------------------------------------------------------------
for day in range(1, 8):
    picture("UI/5_daily/daily_day%d" % day, lambda d=day: art.daily_slot(d, d in (3, 7)))  # diamonds on days 3 and 7
picture("UI/5_daily/daily_mark", lambda: art.round_button(96, art.GREEN, "check"))
picture("UI/5_daily/gift_box", lambda: art.round_button(160, art.RED, "gift"))
picture("UI/5_daily/daily_panel", lambda: art.popup(680, 820, art.NAVY, art.GOLD))

# --- versus waiting room -----------------------------------------------------------------------------
for k in range(7):
    picture("UI/6_multiWaiting/Animation/gold-ani_%d" % k, lambda k=k: art.coin_frame(k))
picture("UI/6_multiWaiting/search", art.search_ring)
picture("UI/6_multiWaiting/vs", art.vs_badge)
picture("UI/6_multiWaiting/waiting_panel", lambda: art.popup(680, 900, art.NAVY, rgb("#2e7de0")))
picture("UI/6_multiWaiting/bt_cancel", lambda: art.button(300, 100, art.RED, "close", "CANCEL"))
for n in range(1, 10):
    picture("UI/etc/GoogleIcon/multi_matching_profile%d" % n, lambda n=n: art.avatar(n))
picture("UI/etc/GoogleIcon/my_profile", art.my_icon_placeholder)

# --- shared pieces -------------------------------------------------------------------------------------
for code in sorted(art.FLAGS):
    picture("UI/etc/middle/" + code, lambda c=code: art.flag(c))
picture("UI/etc/middle/none", lambda: art.flag("none"))
picture("UI/etc/white", lambda: art.solid(8, 8))
picture("UI/etc/coin", lambda: art.round_button(72, art.GOLD, "coin"))
picture("UI/etc/diamond", lambda: art.round_button(72, art.CYAN, "diamond"))
picture("UI/etc/popup_bg", lambda: art.popup(600, 440))
picture("UI/etc/popup_large", lambda: art.popup(640, 760))
picture("UI/etc/bt_yes", lambda: art.button(220, 100, art.GREEN, "check"))
picture("UI/etc/bt_no", lambda: art.button(220, 100, art.RED, "close"))
picture("UI/etc/bt_close", lambda: art.round_button(84, art.RED, "close"))
picture("UI/etc/bt_ok", lambda: art.button(260, 100, art.GREEN, None, "OK"))
picture("UI/etc/banner_house", lambda: art.button(720, 112, art.PURPLE, "ball", "DUNKAVOR", radius=0))
picture("UI/etc/medium_house", lambda: art.button(600, 500, art.ORANGE, "hoop", None, radius=30))
picture("UI/etc/dim", lambda: art.solid(8, 8, with_alpha(art.BLACK, 160)))

# --- sounds ----------------------------------------------------------------------------------------------
clip("Audio/1", sound.click)            # button click
clip("Audio/10", sound.popup_open)      # popup and alternate click
clip("Audio/12", sound.tick)            # last ten seconds
clip("Audio/20", sound.throw_whoosh)    # throw
clip("Audio/5", sound.goal_three)       # three-point goal
clip("Audio/7", sound.bounce)           # ball bounce
clip("Audio/9", sound.whistle)          # time-out whistle
clip("Audio/2", sound.rim_clang)        # ball on the rim
clip("Audio/3", sound.goal_two)         # two-point goal
clip("Audio/4", sound.net_swish_clip)   # the net on a three-point goal
clip("Audio/pad", sound.pad_swing)      # the opening pad swings away
clip("Audio/fail", sound.buzzer)        # refused unlock
clip("Audio/coin", sound.coin_chime)    # coins credited
clip("Audio/unlock", sound.unlock)      # stage bought
for n in range(1, 7):
    clip("Audio/t%d" % n, lambda n=n: sound.music("t%d" % n))
clip("Audio/menu", lambda: sound.music("menu"))


ENTRIES = [(p, ("picture", m)) for p, m in PICTURES] + [(p, ("sound", m)) for p, m in SOUNDS]
OUT_DIR = ROOT


def make_entry(index):
    path, (kind, maker) = ENTRIES[index]
    out = os.path.join(OUT_DIR, path + (".png" if kind == "picture" else ".wav"))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    if kind == "picture":
        maker().save_png(out)
    else:
        sound.save_wav(out, maker())
    return "%-7s %s" % (kind, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", default="", help="only paths starting with this prefix")
    parser.add_argument("--list", action="store_true", help="print every path and stop")
    parser.add_argument("--out", default=ROOT, help="assets folder")
    args = parser.parse_args()

    paths = [p for p, _ in PICTURES] + [p for p, _ in SOUNDS]
    if len(set(paths)) != len(paths):
        dupes = sorted({p for p in paths if paths.count(p) > 1})
        sys.exit("duplicate paths in the table: " + ", ".join(dupes))
    if args.list:
        print("\n".join(paths))
        return

    global OUT_DIR
    OUT_DIR = args.out
    jobs = [i for i, (path, _) in enumerate(ENTRIES) if path.startswith(args.only)]
    # Each entry is independent; the pool's workers are forked, so they see the table as it is.
    with multiprocessing.get_context("fork").Pool() as pool:
        for line in pool.imap_unordered(make_entry, jobs):
            print(line)

    if not args.only:
        with open(os.path.join(args.out, "resource_paths.txt"), "w") as f:
            f.write("# Every picture and sound path the game can load, made by tools/make_assets.py.\n")
            f.write("# One resource path per line (no extension); lines starting with # are comments.\n")
            for path in paths:
                f.write(path + "\n")


if __name__ == "__main__":
    main()

#pragma once
#include <array>

/// Names in the sprite atlases that the code asks for; the atlas builder draws every one.
struct GameAtlas {
    /// The main UI atlas, at "SpriteAtlas/" + this name.
    static constexpr const char* MAIN_UI = "MainUIAtlas";

    // Buttons: one geometry and one nine-slice border, so they swap without moving anything.
    static constexpr const char* BTN_GREEN = "btn01";
    static constexpr const char* BTN_BLUE = "btn02";
    static constexpr const char* BTN_ORANGE = "btn03";
    static constexpr const char* BTN_RED = "btn04";
    static constexpr const char* BTN_GREY = "btn05";
    static constexpr const char* BTN_CLOSE = "btn06";          ///< round red button with a white cross
    static constexpr const char* BTN_SELECTED = "btn13";       ///< a selected tab
    static constexpr const char* BTN_NORMAL = "btn14";         ///< a tab that is not selected

    // Frames and panels (nine-slice except the badge).
    static constexpr const char* FRM_DIALOG = "frm01";         ///< dialog background
    static constexpr const char* FRM_INSET = "frm02";          ///< darker panel inside a dialog
    static constexpr const char* FRM_BAR = "frm03";            ///< frame of a progress bar
    static constexpr const char* FRM_BAR_FILL = "frm04";       ///< fill of a progress bar
    static constexpr const char* FRM_TOAST = "frm05";          ///< toast background
    static constexpr const char* FRM_BADGE = "frm06";          ///< round red badge
    static constexpr const char* FRM_DISABLED = "frm07";       ///< a button that cannot be pressed
    static constexpr const char* FRM_HUD = "frm08";            ///< translucent dark plate over the scene
    static constexpr const char* FRM_WHITE = "frm09";          ///< plain white rounded panel, for tinting

    // Icons.
    static constexpr const char* ICN_COIN = "icn01";
    static constexpr const char* ICN_HAMMER = "icn02";         ///< attack power
    static constexpr const char* ICN_BOMB = "icn03";
    static constexpr const char* ICN_LIGHTNING = "icn04";      ///< attack speed
    static constexpr const char* ICN_FINGER = "icn05";         ///< the guide's finger, pointing down
    static constexpr const char* ICN_SETTINGS = "icn06";
    static constexpr const char* ICN_NO_ADS = "icn07";
    static constexpr const char* ICN_CATAPULT = "icn08";       ///< catapult count
    static constexpr const char* ICN_UPGRADE = "icn09";        ///< green arrow up

    /// Every sprite name above.
    static constexpr std::array<const char*, 26> ALL_SPRITES = {
        BTN_GREEN, BTN_BLUE, BTN_ORANGE, BTN_RED, BTN_GREY, BTN_CLOSE, BTN_SELECTED, BTN_NORMAL,
        FRM_DIALOG, FRM_INSET, FRM_BAR, FRM_BAR_FILL, FRM_TOAST, FRM_BADGE, FRM_DISABLED, FRM_HUD, FRM_WHITE,
        ICN_COIN, ICN_HAMMER, ICN_BOMB, ICN_LIGHTNING, ICN_FINGER, ICN_SETTINGS, ICN_NO_ADS, ICN_CATAPULT, ICN_UPGRADE};
};

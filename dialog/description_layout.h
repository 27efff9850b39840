#pragma once
// How the dialog fits its description: the box grows by what the text needs
// beyond it, and the dialog with it, up to the height of the monitor's work
// area; beyond that, the box scrolls.

// All in pixels: the box's client height as the template lays it out, the
// height of the text wrapped at the box's width, and the dialog's height as
// the template lays it out and the most it may have.
struct DescriptionSpace {
    int nBoxHeight = 0;
    int nTextHeight = 0;
    int nDialogHeight = 0;
    int nMostDialogHeight = 0;
};

struct DescriptionFit {
    // What the box and the dialog grow by, the pane moving down as much.
    int nGrowth = 0;
    // The text does not fit even then: the box scrolls.
    bool bScroll = false;
};

DescriptionFit FitDescription(const DescriptionSpace& space);

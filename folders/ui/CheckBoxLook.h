#pragma once

class QPalette;

// Fusion outlines a check box in a darker shade of the window colour, which
// all but vanishes on a dark base. For a dark base this sets the window
// colour so that the outline falls halfway between the base and the text.
void outlineCheckBoxesOnDarkBase(QPalette& palette);

#pragma once

// The zoom levels of the message page, as factors of its natural size (1.0).

// The next level up, or the largest level.
double zoomedIn(double factor);
// The next level down, or the smallest level.
double zoomedOut(double factor);
// `factor` within the smallest and the largest level; 1.0 for what is no number.
double validZoom(double factor);

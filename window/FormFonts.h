#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

// The form's typeface is 宋体 (SimSun). Where it is missing, a Song-style CJK face stands in,
// then any CJK face (through the font system's own fallback), so Chinese never shows as boxes.
namespace FormFonts {

QStringList songFamilies();
QFont songFont(int pixelSize);
// Gives the form and every descendant with a "fontPixels" property the Song font at that
// character height; the others inherit the form's.
void apply(QWidget *form);
// Another face than 宋体 may be wider or taller at the same pixel size (Wine's stand-ins are):
// each label placed by hand then grows, wider for one line, taller for wrapped text, never
// past its parent and never smaller, so that its text is not cut. With 宋体 nothing moves.
void fitLabels(QWidget *form);

} // namespace FormFonts

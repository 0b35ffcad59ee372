#pragma once
// Whether the user changed an entry field that shows a stored value.
//
// A field shows a stored number through its mask, its decimals, its range or another unit, so
// its text is often the value rounded. Reading that text back when the user typed nothing
// would store the rounded value, a change the user never made. So a field that shows a stored
// value is marked with the text it shows; it is read back only once its text differs from that
// text, and a field left as it was shown leaves the stored value exactly as it was.
//
// Line edits (and so number fields) and spin boxes; the mark lives on the widget.

class QWidget;

namespace platform::qt {

// Marks what the field shows now as the stored value's text.
void SegnaCaricato(QWidget& campo);
// Whether the field shows something else than the text SegnaCaricato marked; a field never
// marked counts as changed, so that it is always read.
bool Cambiato(const QWidget& campo);

} // namespace platform::qt

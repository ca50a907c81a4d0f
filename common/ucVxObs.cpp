#include "common/ucVxObs.h"

ucVxObs::ucVxObs(ui::Place place, std::string name, const ui::Rect& rect)
    : RichTextBox(place, std::move(name), rect)
{
}

#pragma once

#include "platform/TextBox.h"

#include <map>
#include <string>

namespace talvani {

// Who asks for a grow-to-fit. The reader's page text also follows the language's direction and
// font settings; the controller's preview titles keep the box's own.
enum class FitOwner { Controller, Book };

// Grows the size from round(max / 2) in steps of 3 while the text stays below 95% of the box
// height, ending at most at `maxSize`. The text must already be set.
void GrowToFitFrom(platform::TextBox& box, double maxSize, FitOwner owner);

// Sets `text` as the box's HTML text and fits it. The owner's saved maximum under `key` is taken
// from the box's design size on the key's first fill and never changes after.
template<class Key>
void GrowToFit(platform::TextBox& box, std::string const& text, std::map<Key, double>& savedMax, Key const& key, FitOwner owner)
{
    box.setHtmlText(text);
    auto const [entry, added] = savedMax.try_emplace(key, box.currentFormat().size);
    GrowToFitFrom(box, entry->second, owner);
}

// The one-step size estimate from character counts: the box's capacity (its text length times
// its size) shared by the new text, never above the current size, then 20% more.
double OneStepSize(size_t currentLength, double currentSize, size_t newLength);

}

#pragma once

#include <cstdint>
#include <vector>

struct DialogTemplate;

// The dialog template that the Win32 dialog manager reads (the extended form),
// built from our template table: the caption and font, then one item per
// control in template order, so that the z-order is the tab order. Sizes stay
// in dialog units; the dialog manager maps them by the font's base units.
//
// Styles: push buttons, check boxes and radio buttons take care of their own
// state; tab stops and group starts as the table says, and a group also starts
// at the first control after a run of radio buttons, so that the arrow keys
// stay among them; edits with a border scroll sideways and those for digits
// only refuse other characters (ES_NUMBER); texts show '&' as it stands.
//
// The result is in 16-bit words, aligned as DialogBoxIndirectParamW wants it.
std::vector<std::uint16_t> buildDialogTemplate(const DialogTemplate& dialogTemplate);

// The Win32 style bits of one control of the table, as put in the template.
std::uint32_t controlStyleBits(const DialogTemplate& dialogTemplate, std::size_t index);

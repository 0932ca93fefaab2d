#pragma once

#include <string>

#include "preview/preview.h"

// The preview module, a library of its own that holds cairo and everything
// it brings, so that a run without --preview loads none of it.
//
// It is looked for, in this order, as cuprena-preview.so in the library
// folder of an installed cuprena-cli and beside the program in the build
// tree, both named relative to the program's own folder; the environment
// variable CUPRENA_PREVIEW_MODULE names another file instead (for tests; not
// honoured in a set-user-ID program).
namespace previewModule {

// Loads the module unless it is loaded already. Empty when it is; otherwise
// why not, as the end of the sentence "--preview is not available: ...".
std::string load();

// What drawing a preview with the module came to.
struct Drawing {
    enum class Outcome { drawn, designUnreadable, pictureUnwritable, drawingFailed };
    Outcome outcome = Outcome::drawn;
    std::string message;  // the failure's words, cause text included
};

// Draws the design at `designPath` as `request` says (see
// preview::drawPreview). load() must have succeeded.
Drawing draw(const std::string& designPath, const preview::PreviewRequest& request);

}  // namespace previewModule

// The preview in a build that has no drawing library for its system: the
// module cannot exist, so --preview is refused before anything is read.
#include "cli/preview_module.h"

namespace previewModule {

std::string load() {
    return "this build of cuprena-cli has no preview (there is no drawing library for its "
           "system)";
}

Drawing draw(const std::string&, const preview::PreviewRequest&) {
    return {Drawing::Outcome::drawingFailed, "this build has no preview"};
}

}  // namespace previewModule

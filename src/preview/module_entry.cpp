// The preview module's entry point: the request in plain data turned into a
// PreviewRequest, every failure into a status and its words.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/file_exception.h"
#include "platform/stdio_file.h"
#include "platform/temporary_registry.h"
#include "preview/module_interface.h"
#include "preview/preview.h"

namespace {

void setMessage(PreviewModuleOutcome& outcome, const std::string& text) {
    // snprintf with the array's size cuts a long text short and always ends it with a terminator.
    std::snprintf(outcome.message, sizeof outcome.message, "%s", text.c_str());
}

preview::PlaneSource planeSource(const PreviewModulePlane& plane) {
    // Any nonzero flag counts as set.
    return {plane.built != 0, plane.sourceLayer, plane.clearance, plane.padsAndVias != 0};
}

int draw(const PreviewModuleRequest& in, PreviewModuleOutcome& outcome) {
    preview::PreviewRequest request;
    request.picturePath = in.picturePath;
    request.format = static_cast<preview::PictureFormat>(in.format);
    request.width = in.width;
    request.pixelsPerMil = in.pixelsPerMil;
    request.designName = in.designName;
    request.ground = planeSource(in.ground);
    request.power = planeSource(in.power);
    try {
        // Opened inside the try, so a design that cannot be opened is reported like a failed read.
        CStdioFile design;
        design.open(in.designPath, CStdioFile::Mode::read);
        const preview::PreviewResult result = preview::drawPreview(design, request);
        outcome.width = result.width;
        outcome.height = result.height;
        outcome.panelCount = result.panelCount;
        outcome.damagedRecords = result.damagedRecords;
        return previewDrawn;
    } catch (const CFileException& failure) {
        setMessage(outcome, failure.causeText());
        // Only a failure that names picturePath exactly belongs to the picture; every other path,
        // the design's among them, counts as the design being unreadable.
        return failure.fileName() == request.picturePath ? previewPictureUnwritable
                                                         : previewDesignUnreadable;
    } catch (const std::exception& failure) {
        setMessage(outcome, failure.what());
        return previewDrawingFailed;
    } catch (...) {
        // Whatever is thrown ends as a status, since no exception may cross the C boundary.
        setMessage(outcome, "an unknown failure");
        return previewDrawingFailed;
    }
}

}  // namespace

// The module's one exported symbol; its type is PreviewModuleEntry.
extern "C" __attribute__((visibility("default"))) int cuprenaDrawPreview(
    const PreviewModuleRequest* request, PreviewModuleOutcome* outcome) noexcept {
    *outcome = PreviewModuleOutcome{};
    // Checked before any other field is read, since a request of another interface may lay its
    // fields out differently.
    if (request->interface != previewModuleInterface) {
        setMessage(*outcome, "the preview module was built for another cuprena-cli");
        return outcome->status = previewInterfaceMismatch;
    }
    // With either function missing, the registry is not forwarded.
    if (request->registerTemporary && request->forgetTemporary) {
        forwardTemporariesTo({request->registerTemporary, request->forgetTemporary});
    }
    try {
        // draw's own catches build strings and can themselves throw on allocation; this catch
        // turns that into a failure as well.
        outcome->status = draw(*request, *outcome);
    } catch (...) {
        // Only the words of a failure could not be made.
        std::snprintf(outcome->message, sizeof outcome->message, "out of memory");
        outcome->status = previewDrawingFailed;
    }
    // One picture a run: nothing that cairo keeps is needed after it.
    preview::releaseCaches();
    return outcome->status;
}

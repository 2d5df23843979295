#pragma once

#include "document/annotation.h"

#include <QSet>
#include <QUuid>

#include <vector>

namespace quibbet {

// The ids of the document's annotations of `kind`: what a per-annotation
// cache of the canvas may keep entries for.
inline QSet<QUuid> annotationIDs(const std::vector<Annotation>& annotations, AnnotationKind kind) {
    QSet<QUuid> ids;
    for (const Annotation& annotation : annotations) {
        if (annotation.kind == kind) {
            ids.insert(annotation.id);
        }
    }
    return ids;
}

} // namespace quibbet

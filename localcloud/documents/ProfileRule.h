// What a reader may store in their own users/{uid}: the profile's keys with their types
// and nothing else, the same check as deploy/firestore.rules makes on a hosted project.
#pragma once

#include "documents/TypedFields.h"

namespace cv::localcloud {

// `fields`: the document as the write would leave it, values in their typed REST form.
// Every key is one of the profile's, with its type: email text, age integer, language
// "ja" or "en", selectedGenres and selectedDetails lists, isPlusPreview boolean, createdAt
// and updatedAt timestamps. Keys may be missing, as a first merge leaves them.
bool isProfileShape(const TypedFields& fields);

} // namespace cv::localcloud

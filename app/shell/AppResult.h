#pragma once
// Outcome of one application callback. The main loop keeps running while the
// callbacks answer Continue; Success and Failure end the program (Failure with
// a non-zero exit status).

namespace qz {

enum class AppResult { Continue, Success, Failure };

}  // namespace qz

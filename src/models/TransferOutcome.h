#pragma once

// How a transfer of the vault file or of a CSV file ended when nothing failed: done, or nothing
// done because the owner cancelled the file chooser, the storage permission was refused, or the
// system offers no such transfer; or the chosen file was refused (not a vault, not a CSV export),
// with the vault unchanged. These are answers, not errors: a failure (a copy that did not work,
// an engine error) is an exception.
enum class TransferOutcome { Done, Cancelled, NotPermitted, NotOffered, Refused };

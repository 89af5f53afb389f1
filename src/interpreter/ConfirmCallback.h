// The answer of a confirmation: 1 yes, 0 no, with the context its opener
// gave. The result is read by nobody.
#pragma once

using ConfirmCallback = int (*)(int answer, void* context);

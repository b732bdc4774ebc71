/*
 * Each of these static functions writes one fixed message, led by a shared prefix, to the error
 * log.
 */
#include "Assets/Scripts/Error.h"

#include "Platform/Log.h"

namespace duochess {

const std::string Error::ErrorMessage = "E : ";

void Error::IndexOutOfBoard() { duo::Log::Error(ErrorMessage + "Index Out Of Board"); }
void Error::WrongXPos() { duo::Log::Error(ErrorMessage + "Wrong X Position"); }
void Error::WrongYPos() { duo::Log::Error(ErrorMessage + "Wrong Y Position"); }

}

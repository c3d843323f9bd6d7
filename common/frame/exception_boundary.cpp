/*
 * Rethrows the exception being handled so that its type selects the host result code.
 */
#include "exception_boundary.h"

OSErr ResultOfCurrentException() {
  try {
    throw;
  } catch (int16 code) {
    return code;
  } catch (uint32) {
    return errPlugInHostInsufficient;
  } catch (int32) {
    return errPlugInHostInsufficient;
  } catch (...) {
    return filterBadParameters;
  }
}

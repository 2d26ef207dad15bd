// Reserved for an addressable-asset back-end; nothing installs it and it loads nothing yet, so it
// deliberately does not implement IResLoadHelper.
#pragma once

class AddressablesHelper {};

// Check-as-you-type for an application's own Qt text widgets.
#pragma once

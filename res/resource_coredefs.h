// resource_coredefs.h: ids of DO1-CoreDefs.rc.

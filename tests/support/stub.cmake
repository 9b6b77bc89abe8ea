# The stub shop (StubEshop.*) implements the shop interfaces and sorts through the order selection.
target_link_libraries(fytotestsupport PUBLIC fytoshop)

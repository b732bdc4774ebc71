//# allFunctionsCalledOnLoad
// (The line above asks the browser to compile every function of the runtime
// script on its own thread while the script downloads: nearly all of them run
// before the first frame, and compiled one by one at their first call they
// took 1.3 ms of the page's thread.)

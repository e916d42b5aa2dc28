// webpack as the package's README tells its users to set it up: nothing for the package, whose
// .wasm (a new URL() beside import.meta.url) webpack emits by itself.
export default {
    mode: 'production',
    entry: './main.mjs',
    output: { path: new URL('./webpack-dist/', import.meta.url).pathname, filename: 'main.js' },
};

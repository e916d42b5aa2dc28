// tavelnor/core: the same functions over a lookups.wasm the caller hands over, for bundlers and
// hosts that place the .wasm themselves.
/** The package's eight functions, as `import * as tavelnor from 'tavelnor'` gives them. */
export type Lookups = typeof import('./index.mjs');

/** Where lookups.wasm comes from: its address (fetched), a Response, its bytes or a compiled module. */
export type WasmSource =
    | string
    | URL
    | Response
    | PromiseLike<Response>
    | ArrayBuffer
    | ArrayBufferView
    | WebAssembly.Module;

/**
 * Loads lookups.wasm and gives the package's functions over it. An address is fetched (a server
 * should send it as `application/wasm`; another type is read all the same, only not streamed).
 */
export declare function load(source: WasmSource): Promise<Lookups>;

/**
 * The same at once, from the bytes or a compiled module. Browsers refuse to compile a module this
 * size at once on their main thread: use `load` there.
 */
export declare function loadSync(source: ArrayBuffer | ArrayBufferView | WebAssembly.Module): Lookups;

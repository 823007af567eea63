// The client's own error texts, as the site's users know them.

export const apiTexts = {
  requestFailed: (url: string, status: number, statusText: string) =>
    `API请求失败: ${url} - 状态码: ${status} ${statusText}`,
  responseBody: (body: string) => ` - 响应: ${body}`,
  networkFailed: (url: string, base: string) =>
    `网络请求失败: ${url} - 无法连接到服务器。请检查网络连接和API地址配置。当前API地址: ${base}`,
  invalidPathSegment: (value: string) => `Invalid path segment: ${JSON.stringify(value)}`,
};
